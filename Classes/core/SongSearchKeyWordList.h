// The suggested search keywords, fetched once from the song-database server.
#pragma once

#include <cstddef>
#include <string>

#include "DeferredSongEvent.h"
#include "KeyWordItem.h"
#include "stage/Ref.h"
#include "stage/RefArray.h"

namespace stage {
class HttpResponse;
}

class OnlineSongDelegate;

class SongSearchKeyWordList : public stage::Ref {
public:
    stage::RefArray<KeyWordItem> keywords;  // the keywords, in the server's order

    // A new empty list, not ready, autoreleased.
    static SongSearchKeyWordList* create();
    bool init() { return true; }

    // The keyword address under `root`.
    static std::string getHttpUrl(const std::string& root);
    // Fetches the keywords unless they are ready or on their way; 0 when a request went out, else 1.
    int downloadKeyWordList();
    // Replaces the keywords with those of a server answer; reports event 5, or 6 when it is refused.
    void parseKeyWordList(const char* body, size_t length);
    bool isReady() const { return ready; }
    // Receiver of the list's events; not owned.
    void setOnlineSongDelegate(OnlineSongDelegate* receiver) { events.setReceiver(receiver); }
    // Forgets the receiver if it is still `receiver` (a screen going away calls it).
    void clearOnlineSongDelegate(OnlineSongDelegate* receiver) { events.clearReceiver(receiver); }
    OnlineSongDelegate* getOnlineSongDelegate() const { return events.getReceiver(); }
    // Not ready, no receiver, no keywords; a request under way is abandoned.
    void reset();
    void removeAll() { keywords.clear(); }
    // Hands `event` to the receiver 0.1 s later; a newer event replaces a waiting one.
    void notifyDelegate(int event, int value) { events.post(event, value); }

private:
    SongSearchKeyWordList();
    template <class T, class... Args>
    friend T* stage::createAutoreleased(Args&&... args);

    void onKeywordsCompleted(stage::HttpResponse* response);

    bool ready = false;        // the keywords arrived
    bool requesting = false;   // a request is under way
    DeferredSongEvent events;  // the receiver and the event waiting for it
};
