// The library's start-up as the desktop host calls it: what the Java side does, as plain C++.
#pragma once

namespace stage {
class GLView;
}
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
