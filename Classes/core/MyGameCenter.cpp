// The game-center bridge.
#include "MyGameCenter.h"

// Routes match packets to the one registered duel receiver: the bytes are decoded, and the packet
// type picks which typed event is called. Without a receiver, or when decoding fails, nothing is
// delivered.
GKAchievementCpp MyGameCenter::getAchievementByID(const std::string&) const {
    return {};
}

void MyGameCenter::removeDelegate(MyGameCenterDelegateCmd* receiver) {
    if (duelDelegate == receiver) duelDelegate = nullptr;
}

void MyGameCenter::onMatchData(const char* data, int length, const char* playerId) {
    // The base version reports the packet without relaying it, so the receiver gets the decoded
    // event and not the raw bytes as well.
    MyGameCenterDelegate::onMatchData(data, length, playerId);
    MatchPacket packet;
    // The negative check must come before the cast, which would turn -1 into a huge size.
    if (!duelDelegate || length < 0 ||
        !MatchPacket::decode(reinterpret_cast<const uint8_t*>(data), size_t(length), packet))
        return;
    switch (packet.type) {
        case MatchPacket::TimeSync:
            duelDelegate->onPlayTimeSync(packet.args[1]);
            break;
        case MatchPacket::PlayNote: {
            SingleNote note;
            if (packet.readNote(note)) duelDelegate->onPlaySingleNote(&note);
            break;
        }
        case MatchPacket::Command:
            duelDelegate->onPlayCommand(packet.args[0], packet.args[1], packet.args[2]);
            break;
        case MatchPacket::PlaySong: {
            MPPlaySong song;
            if (packet.readSong(song)) duelDelegate->onPlaySong(&song);
            break;
        }
    }
}
