#pragma once

#include "CoreMinimal.h"
#include "Engine/BlueprintGeneratedClass.h"
#include "UObject/IntrinsicReflection.h"

class UWidgetAnimation;
class UWidgetTree;

/** Whether a property binding reads a function or a property. */
enum class EBindingKind : uint8
{
	Function,
	Property,
};
DECLARE_INTRINSIC_ENUM(EBindingKind, UMG_API)

/** The class a Widget Blueprint generates. */
class UWidgetBlueprintGeneratedClass : public UBlueprintGeneratedClass
{
	DECLARE_CLASS_INTRINSIC(UWidgetBlueprintGeneratedClass, UBlueprintGeneratedClass, CLASS_Native, TEXT("/Script/UMG"), UMG_API)

public:
	UMG_API UWidgetBlueprintGeneratedClass() = default;
};
