// The receiver of the online services client's answers.
#pragma once

// HTTP event codes (`onMyHttpEvent`'s code and what its value means).
enum HttpEventCode {
    kHttpLightsFailed = 1,      // light points request failed
    kHttpLightsReceived = 2,    // light points received
    kHttpRankingReceived = 3,   // ranking received; push registration accepted
    kHttpRankingFailed = 4,     // ranking request failed; push registration refused
    kHttpRegisterNoAnswer = 6,  // push registration got no answer
    kHttpUploadAccepted = 7,    // upload accepted
    kHttpUploadFailed = 8,      // upload failed (the server's result; 1 no result; 0 no answer)
};

class MyHttpClientDelegate {
public:
    // One answer of the client.
    virtual void onMyHttpEvent(int code, int value) = 0;

protected:
    // Receivers are never deleted through this interface.
    ~MyHttpClientDelegate() = default;
};
