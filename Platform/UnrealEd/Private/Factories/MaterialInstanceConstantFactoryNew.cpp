/*
 * Makes material instance constants: the constructor states which class is produced and that it
 * can be created from nothing, and the creation call builds the object in the given outer.
 */
#include "Factories/MaterialInstanceConstantFactoryNew.h"
#include "Materials/MaterialInstanceConstant.h"
#include "UObject/IntrinsicReflection.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialInstanceConstantFactoryNew, UFactory, {
	UE::CoreUObject::AddNativeProperty(Class, TEXT("InitialParent"), &UMaterialInstanceConstantFactoryNew::InitialParent);
})

UMaterialInstanceConstantFactoryNew::UMaterialInstanceConstantFactoryNew()
{
	SupportedClass = UMaterialInstanceConstant::StaticClass();
	bCreateNew = true;
	bEditAfterNew = true;
}

UObject* UMaterialInstanceConstantFactoryNew::FactoryCreateNew(UClass* Class, UObject* InParent, FName Name, EObjectFlags Flags, UObject* Context, FFeedbackContext* Warn)
{
	UMaterialInstanceConstant* Instance = NewObject<UMaterialInstanceConstant>(InParent, Class, Name, Flags);
	// Without an InitialParent the instance is still returned, with no parent assigned here.
	if (Instance && InitialParent)
	{
		Instance->SetParentEditorOnly(InitialParent);
	}
	return Instance;
}
