/*
 * Registers UCurveBase with reflection, adding no properties of its own.
 */
#include "Curves/CurveBase.h"
#include "UObject/IntrinsicReflection.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UCurveBase, UObject, {})
