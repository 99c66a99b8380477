#pragma once

// The default object of a reflected class; the object system defines it (UObject/Class.h in CoreUObject).
template <typename T>
const T* GetDefault();
