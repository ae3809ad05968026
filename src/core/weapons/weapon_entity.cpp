/*
 * Turns refinement texts into one-line JSON.
 */
#include "core/weapons/weapon_entity.h"

std::string WeaponRefinementJpUpgrade::toString() const {
    // dump() throws if a text is invalid UTF-8.
    return toJson().dump();
}
