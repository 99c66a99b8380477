/*
 * Supports nodes that target another class and expose its properties as pins. The target comes
 * from the runtime node supplied by the subclass, and pins are created from the target's skeleton
 * class where there is one.
 */
#include "AnimGraphNode_CustomProperty.h"
#include "CustomPropertyOptionalPinManager.h"
#include "Engine/Blueprint.h"
#include "Kismet2/CompilerResultsLog.h"
#include "Templates/Casts.h"
#include "UObject/IntrinsicReflection.h"

using UE::CoreUObject::AddNativeProperty;

IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimGraphNode_CustomProperty, UAnimGraphNode_Base, {
	AddNativeProperty(Class, TEXT("KnownExposableProperties_DEPRECATED"), &UAnimGraphNode_CustomProperty::KnownExposableProperties_DEPRECATED);
	AddNativeProperty(Class, TEXT("ExposedPropertyNames_DEPRECATED"), &UAnimGraphNode_CustomProperty::ExposedPropertyNames_DEPRECATED);
	AddNativeProperty(Class, TEXT("CustomPinProperties"), &UAnimGraphNode_CustomProperty::CustomPinProperties);
})

void UAnimGraphNode_CustomProperty::ValidateAnimNodeDuringCompilation(USkeleton* ForSkeleton, FCompilerResultsLog& MessageLog)
{
	Super::ValidateAnimNodeDuringCompilation(ForSkeleton, MessageLog);
	// Subclasses decide whether a missing target is an error; those that can do without one
	// compile with none set.
	if (NeedsToSpecifyValidTargetClass() && !GetTargetClass())
	{
		MessageLog.Error(TEXT("Linked graph node @@ has no valid instance class to spawn."), this);
	}
}

void UAnimGraphNode_CustomProperty::CreateCustomPins(TArray<UEdGraphPin*>* OldPins)
{
	// Without a target class there are no properties to expose, so no custom pins are created.
	if (UClass* TargetSkeletonClass = GetTargetSkeletonClass())
	{
		FCustomPropertyOptionalPinManager OptionalPinManager(this, OldPins);
		OptionalPinManager.CreateCustomPins(TargetSkeletonClass);
	}
}

UClass* UAnimGraphNode_CustomProperty::GetTargetClass() const
{
	const FAnimNode_CustomProperty* CustomPropAnimNode = GetCustomPropertyNode();
	// Null can mean that there is no runtime node or that it has no target class; callers treat
	// both alike.
	return CustomPropAnimNode ? CustomPropAnimNode->GetTargetClass() : nullptr;
}

UClass* UAnimGraphNode_CustomProperty::GetTargetSkeletonClass() const
{
	UClass* TargetClass = GetTargetClass();
	if (TargetClass && TargetClass->ClassGeneratedBy)
	{
		// While the target compiles only its skeleton class has all of its properties.
		if (const UBlueprint* Blueprint = CastChecked<UBlueprint>(TargetClass->ClassGeneratedBy); Blueprint->SkeletonGeneratedClass)
		{
			return Blueprint->SkeletonGeneratedClass;
		}
	}
	// Reached with null, with a class no Blueprint generated, or with a Blueprint that has no
	// skeleton class yet.
	return TargetClass;
}
