/*
 * Creates new Blueprints, Animation Blueprints, materials and material functions. The two
 * Blueprint factories check the parent class first, log a warning and return null when it does not
 * fit, and otherwise leave the construction to FKismetEditorUtilities::CreateBlueprint, finishing
 * the result with the caller's flags. Their overloads without a calling context forward to the
 * full ones with NAME_None, so the checks exist once per factory. The material factories need no
 * settings and construct their object directly.
 */
#include "Factories/AnimBlueprintFactory.h"
#include "Factories/BlueprintFactory.h"
#include "Factories/MaterialFactoryNew.h"
#include "Factories/MaterialFunctionFactoryNew.h"

#include "Animation/AnimBlueprint.h"
#include "Animation/AnimBlueprintGeneratedClass.h"
#include "Animation/AnimInstance.h"
#include "Engine/BlueprintGeneratedClass.h"
#include "GameFramework/Actor.h"
#include "Kismet2/KismetEditorUtilities.h"
#include "Materials/Material.h"
#include "Materials/MaterialFunction.h"
#include "UObject/Class.h"
#include "UObject/Interface.h"
#include "UObject/IntrinsicReflection.h"

DEFINE_LOG_CATEGORY_STATIC(LogFactory, Log, All);

IMPLEMENT_CORE_INTRINSIC_CLASS(UBlueprintFactory, UFactory, {})
IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimBlueprintFactory, UFactory, {})
IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialFactoryNew, UFactory, {})
IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialFunctionFactoryNew, UFactory, {})

UBlueprintFactory::UBlueprintFactory()
{
	SupportedClass = UBlueprint::StaticClass();
	// Only a default: a caller that wants another parent sets ParentClass before FactoryCreateNew.
	ParentClass = AActor::StaticClass();
	bCreateNew = true;
	bEditAfterNew = true;
}

UObject* UBlueprintFactory::FactoryCreateNew(UClass* InClass, UObject* InParent, FName InName, EObjectFlags Flags, UObject* Context, FFeedbackContext* Warn,
	FName CallingContext)
{
	UClass* Parent = ParentClass.Get();
	// An interface Blueprint ignores ParentClass, so the default AActor does no harm here: the
	// parent becomes UInterface.
	if (BlueprintType == BPTYPE_Interface)
	{
		Parent = UInterface::StaticClass();
	}
	// Interfaces skip the CanCreateBlueprintOfClass test because their parent was fixed above. For
	// the other types a null parent is caught first, so the test is not called with null.
	if (!Parent || (BlueprintType != BPTYPE_Interface && !FKismetEditorUtilities::CanCreateBlueprintOfClass(Parent)))
	{
		UE_LOG(LogFactory, Warning, TEXT("Cannot create a Blueprint based on '%s'"), Parent ? *Parent->GetName() : TEXT("None"));
		return nullptr;
	}
	// InClass is used only if it is UBlueprint or derives from it. Null or an unrelated class,
	// such as AActor, falls back to UBlueprint instead of failing.
	UClass* BlueprintClass = InClass && InClass->IsChildOf(UBlueprint::StaticClass()) ? InClass : UBlueprint::StaticClass();
	UBlueprint* Blueprint = FKismetEditorUtilities::CreateBlueprint(Parent, InParent, InName, BlueprintType, BlueprintClass,
		UBlueprintGeneratedClass::StaticClass(), CallingContext);
	if (Blueprint)
	{
		// CreateBlueprint takes no object flags, so the caller's are added afterwards; SetFlags
		// keeps those the Blueprint already has.
		Blueprint->SetFlags(Flags);
	}
	return Blueprint;
}

UObject* UBlueprintFactory::FactoryCreateNew(UClass* InClass, UObject* InParent, FName InName, EObjectFlags Flags, UObject* Context, FFeedbackContext* Warn)
{
	return FactoryCreateNew(InClass, InParent, InName, Flags, Context, Warn, NAME_None);
}

UAnimBlueprintFactory::UAnimBlueprintFactory()
{
	SupportedClass = UAnimBlueprint::StaticClass();
	ParentClass = UAnimInstance::StaticClass();
	bCreateNew = true;
	bEditAfterNew = true;
}

UObject* UAnimBlueprintFactory::FactoryCreateNew(UClass* InClass, UObject* InParent, FName InName, EObjectFlags Flags, UObject* Context, FFeedbackContext* Warn,
	FName CallingContext)
{
	UClass* Parent = ParentClass.Get();
	// IsChildOf also accepts the class itself, so the default parent UAnimInstance passes.
	if (!Parent || !Parent->IsChildOf(UAnimInstance::StaticClass()))
	{
		UE_LOG(LogFactory, Warning, TEXT("Cannot create an Animation Blueprint based on '%s'"), Parent ? *Parent->GetName() : TEXT("None"));
		return nullptr;
	}
	// A template is not tied to one skeleton, so it alone may go without a target.
	if (!TargetSkeleton && !bTemplate)
	{
		UE_LOG(LogFactory, Warning, TEXT("An Animation Blueprint needs a target skeleton unless it is a template"));
		return nullptr;
	}
	// InClass has no say here: the asset is made as a UAnimBlueprint. Cast passes a null result
	// through, which the check below handles.
	UAnimBlueprint* Blueprint = Cast<UAnimBlueprint>(FKismetEditorUtilities::CreateBlueprint(Parent, InParent, InName, BlueprintType,
		UAnimBlueprint::StaticClass(), UAnimBlueprintGeneratedClass::StaticClass(), CallingContext));
	if (Blueprint)
	{
		// The skeleton and template setting are not arguments of CreateBlueprint, so they are
		// copied from the factory once the Blueprint exists.
		Blueprint->TargetSkeleton = TargetSkeleton;
		Blueprint->bIsTemplate = bTemplate;
		Blueprint->SetFlags(Flags);
	}
	return Blueprint;
}

UObject* UAnimBlueprintFactory::FactoryCreateNew(UClass* InClass, UObject* InParent, FName InName, EObjectFlags Flags, UObject* Context, FFeedbackContext* Warn)
{
	return FactoryCreateNew(InClass, InParent, InName, Flags, Context, Warn, NAME_None);
}

UMaterialFactoryNew::UMaterialFactoryNew()
{
	SupportedClass = UMaterial::StaticClass();
	bCreateNew = true;
	bEditAfterNew = true;
}

UObject* UMaterialFactoryNew::FactoryCreateNew(UClass* InClass, UObject* InParent, FName InName, EObjectFlags Flags, UObject* Context, FFeedbackContext* Warn)
{
	// A class that is null or not a kind of UMaterial is replaced by UMaterial, so the typed
	// NewObject below gets a class that fits.
	UClass* MaterialClass = InClass && InClass->IsChildOf(UMaterial::StaticClass()) ? InClass : UMaterial::StaticClass();
	return NewObject<UMaterial>(InParent, MaterialClass, InName, Flags);
}

UMaterialFunctionFactoryNew::UMaterialFunctionFactoryNew()
{
	SupportedClass = UMaterialFunction::StaticClass();
	bCreateNew = true;
	bEditAfterNew = true;
}

UObject* UMaterialFunctionFactoryNew::FactoryCreateNew(UClass* InClass, UObject* InParent, FName InName, EObjectFlags Flags, UObject* Context,
	FFeedbackContext* Warn)
{
	// The same fallback as for materials: only UMaterialFunction and classes derived from it are
	// taken from the caller.
	UClass* FunctionClass = InClass && InClass->IsChildOf(UMaterialFunction::StaticClass()) ? InClass : UMaterialFunction::StaticClass();
	return NewObject<UMaterialFunction>(InParent, FunctionClass, InName, Flags);
}
