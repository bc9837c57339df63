// Registers the game's scenes and runner extensions with a world.
