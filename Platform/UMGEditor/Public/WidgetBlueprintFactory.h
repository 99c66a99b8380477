#pragma once

#include "CoreMinimal.h"
#include "Engine/Blueprint.h"
#include "Factories/Factory.h"

class UUserWidget;

/** Makes a Widget Blueprint of a user widget class; its widget tree starts without a root widget. */
class UWidgetBlueprintFactory : public UFactory
{
	DECLARE_CLASS_INTRINSIC(UWidgetBlueprintFactory, UFactory, CLASS_Native, TEXT("/Script/UMGEditor"), UMGEDITOR_API)

public:
	UMGEDITOR_API UWidgetBlueprintFactory();

	TEnumAsByte<EBlueprintType> BlueprintType = BPTYPE_Normal;
	TSubclassOf<UUserWidget> ParentClass;

	UObject* FactoryCreateNew(UClass* InClass, UObject* InParent, FName InName, EObjectFlags Flags, UObject* Context, FFeedbackContext* Warn,
		FName CallingContext) override;
	UObject* FactoryCreateNew(UClass* InClass, UObject* InParent, FName InName, EObjectFlags Flags, UObject* Context, FFeedbackContext* Warn) override;
};
