// Duel events on top of the game-center events; scenes that take part in a duel implement them.
#pragma once

#include "MatchPacket.h"
#include "MyGameCenterDelegate.h"

class MyGameCenterDelegateCmd : public MyGameCenterDelegate {
public:
    using MyGameCenterDelegate::MyGameCenterDelegate;

    // The other player's song clock in ms.
    virtual void onPlayTimeSync(long time) { (void)time; }
    // A note to play with an extra argument.
    virtual void onPlayNote(SingleNote* note, int arg) { (void)note, (void)arg; }
    // A note the other player played.
    virtual void onPlaySingleNote(SingleNote* note) { (void)note; }
    // A command of the other player with its three arguments.
    virtual void onPlayCommand(int command, int arg2, int arg3) { (void)command, (void)arg2, (void)arg3; }
    // The song the other player started.
    virtual void onPlaySong(MPPlaySong* song) { (void)song; }
};
