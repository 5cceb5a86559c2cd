#pragma once

// Declarations of this module's types, for headers that only name them.

namespace TuffinWickley::Controllers {
class TutorialsControllerBase;
class TutorialsController;
}  // namespace TuffinWickley::Controllers

namespace TuffinWickley::Tutorials {
class ITutorialArgs;
class TutorialBase;
class SimpleTutorial;
}  // namespace TuffinWickley::Tutorials

namespace TuffinWickley::Tutorials::Minigames {
class MinigameTutorialBase;
class MinigameTutorialStub;
class MinigameTutorialController;
}  // namespace TuffinWickley::Tutorials::Minigames
