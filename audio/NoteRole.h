// The part a note plays in a song, which decides the list it joins and how the game treats it.
#pragma once

enum NoteRole : int {
    NoteRoleAccompaniment = 0,  // played by the game itself
    NoteRoleMelody = 1,         // the melody channel(s), or a drum-channel note in drum mode
    NoteRoleTrackMelody = 2,    // track 1 of a song with MelodyCode 99, and every recorded note
    NoteRoleOtherTrack = 3,     // another track of such a song, or a drum note that is not a beat
    NoteRoleDrumMelody = 4,     // a melody-channel note while the player plays the drum kit
};
