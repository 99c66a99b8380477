/*
 * Registers UCurveVector and its FloatCurves property with reflection.
 */
#include "Curves/CurveVector.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UCurveVector, UCurveBase, {
	UE::CoreUObject::AddNativeProperty(Class, TEXT("FloatCurves"), &UCurveVector::FloatCurves);
})
