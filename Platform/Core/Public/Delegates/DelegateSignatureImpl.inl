#pragma once

// Delegates bound to objects cast them; the object system defines Cast (Templates/Casts.h in CoreUObject).
#include "Templates/CopyQualifiersFromTo.h"

template <typename To, typename From>
TCopyQualifiersFromTo_T<From, To>* Cast(From* Src);
