#pragma once

#include "CoreMinimal.h"
#include "Engine/BlueprintGeneratedClass.h"

class UWidgetAnimation;
class UWidgetTree;

/** The class a Widget Blueprint generates. */
class UMG_API UWidgetBlueprintGeneratedClass : public UBlueprintGeneratedClass
{
	DECLARE_CLASS_INTRINSIC(UWidgetBlueprintGeneratedClass, UBlueprintGeneratedClass, CLASS_Native, TEXT("/Script/UMG"))

public:
	UWidgetBlueprintGeneratedClass() = default;
};
