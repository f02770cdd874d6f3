// The developer entries of panels that nothing live opens: the start menu with a command sent to it,
// the options with their page menu, the recommended songs and the ranking list.
#pragma once

#include <string>

namespace stage {
class Scene;
}

// "menu:COMMAND": the start menu, then COMMAND (a number) sent to it.
stage::Scene* createMenuCommandScene(const std::string& args, std::string& error);
// "settings-pages": the options as they are without non-stop play.
stage::Scene* createSettingsPagesScene(const std::string& args, std::string& error);
// "recommend": the recommended-songs panel as a scene of its own.
stage::Scene* createRecommendScene(const std::string& args, std::string& error);
// "ranking": the ranking list as the scene manager opens it.
stage::Scene* createRankingScene(const std::string& args, std::string& error);
