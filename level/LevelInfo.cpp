/*
 * Gives a level's name as text, or "none" for a null pointer.
 */
#include "level/LevelInfo.h"

std::string TraceText(const LevelInfo* level) { return level ? level->name : "none"; }
