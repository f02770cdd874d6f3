// The library's start-up as the desktop host calls it: what the Java side does, as plain C++.
#pragma once

#include <string>

namespace stage {
class GLView;
class Scene;
}  // namespace stage
namespace activity {
class Activity;
}

// Makes `activity` the program's host and `view` the shared view (neither owned), then starts the
// app with the view's size, as the Java renderer's first initialisation call would.
void melvarinHostStart(stage::GLView* view, activity::Activity* activity);
// What the renderer's initialisation export does each time a GL surface is created: the first time
// it sizes the view and launches the app; later (a new GL context) it reloads the GL resources and
// posts "event_come_to_foreground".
void melvarinSurfaceCreated(int width, int height);
// Replaces the running scene with the developer scene `spec` names ("name[:args]"); false with a
// message in `error` when there is none or its arguments are bad.
bool melvarinOpenDeveloperScene(const std::string& spec, std::string& error);
// Whether `spec` names a developer scene (checked before the app starts); else false with a message.
bool melvarinCheckDeveloperScene(const std::string& spec, std::string& error);
// A MIDI file handed in from outside (drag-and-drop, --midi), as the Java side's browser answers.
void melvarinOpenMidi(const std::string& path);
// The name dialog's answer, as the Java side reports it: stored, then command 62 to the current scene.
void melvarinSetUserName(const std::string& name);
