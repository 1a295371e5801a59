#pragma once
// What a backup of the unit holds, in the order it is read and written: the
// subsystems' get commands with the replies that answer them, the fields of
// each reply, and the set commands that write them back. Offsets come before
// the presets, which the unit reports through them.

#include "Register.h"

namespace vt {

RegisterTable unitRegisters();

}  // namespace vt
