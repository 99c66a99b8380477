#pragma once

class UEnum;

/** The enumeration object of a reflected C++ enum; each enum's module exports its own. */
template <typename EnumType>
UEnum* StaticEnum();
