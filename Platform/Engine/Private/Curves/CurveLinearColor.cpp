/*
 * Registers UCurveLinearColor and its FloatCurves property with reflection.
 */
#include "Curves/CurveLinearColor.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UCurveLinearColor, UCurveBase, {
	UE::CoreUObject::AddNativeProperty(Class, TEXT("FloatCurves"), &UCurveLinearColor::FloatCurves);
})
