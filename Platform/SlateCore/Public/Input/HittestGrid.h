#pragma once

#include "CoreMinimal.h"

/** The grid that maps window points to the widgets painted there. Headless: nothing is hit-tested. */
class FHittestGrid
{
};
