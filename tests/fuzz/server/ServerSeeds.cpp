// Writes the server answers' seed corpus: a song list page, light points, a ranking, an upload and a
// register answer, and a keyword list, as the servers send them.
#include <string>
#include <vector>

#include "SeedWriter.h"

namespace {

std::vector<unsigned char> Text(const std::string& text) {
    return std::vector<unsigned char>(text.begin(), text.end());
}

}  // namespace

int main(int argc, char** argv) {
    return fuzzseeds::writeSeeds(
        argc, argv,
        {
            {"songs.json",
             Text(R"({"status":0,"count":30,"startPage":0,"listStyle":0,"limitNum":20,"songs":[)"
                  R"(["songs/s1.mid","Song 1","Artist",3,0,0,10,24,0,""],)"
                  R"(["../midi/s2.mid","Song%202","B",99,1,2,20,131,1,"x"]]})")},
            {"lights.json", Text(R"({"stat":[{"info":[0.7,1,-1]},{"info":[121.5,-33.25,7]}]})")},
            {"ranking.json",
             Text(R"({"ranking":[{"info":["Ann","Paris","Level 3",900]},{"info":["Bob","x"]}]})")},
            {"result.json", Text(R"({"result":0,"id":12})")},
            {"keywords.txt", Text("0000"
                                  R"({"songs":[["piano",3],["flute",1]]})")},
        },
        [](const std::vector<unsigned char>&) { return true; });
}
