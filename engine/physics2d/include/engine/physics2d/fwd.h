#pragma once

// Declarations of this module's types, for headers that only name them.

namespace engine {

class Collider2D;
class Body2D;
class Contacts2D;

}  // namespace engine
