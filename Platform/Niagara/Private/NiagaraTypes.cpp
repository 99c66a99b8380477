#include "CoreMinimal.h"
#include "UObject/Class.h"

// The axis a Niagara module orients along. The engine once kept it as an enumeration asset in the plug-in's content
// and now declares it natively; the type exists so that node text naming it resolves.
enum class ENiagaraOrientationAxis : uint32
{
	XAxis,
	YAxis,
	ZAxis,
};

IMPLEMENT_INTRINSIC_ENUM(ENiagaraOrientationAxis, TEXT("/Script/Niagara"), "ENiagaraOrientationAxis", UEnum::ECppForm::EnumClass,
	{{TEXT("XAxis"), 0, TEXT("DisplayName=X Axis")}, {TEXT("YAxis"), 1, TEXT("DisplayName=Y Axis")}, {TEXT("ZAxis"), 2, TEXT("DisplayName=Z Axis")}})
