// The receiver of a song table's choices: open or play a song, or delete it.
#pragma once

class SongListViewDelegate {
public:
    // `event` 1 opens or plays, 2 deletes the song at `localPath`, row `index` of its list.
    virtual void songListViewEventNotify(int event, const char* localPath, int index) = 0;

protected:
    // Receivers are never deleted through this interface.
    ~SongListViewDelegate() = default;
};
