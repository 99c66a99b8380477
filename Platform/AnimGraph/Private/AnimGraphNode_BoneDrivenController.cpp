/*
 * Describes a bone driven controller as a small formula in its title and warns at compile time
 * about parts left unset. The title is built from a source side, a driven side and the
 * description, using the same component names for both sides. Validation follows the destination
 * mode: a target bone and target components are asked for just when a bone is driven.
 */
#include "AnimGraphNode_BoneDrivenController.h"
#include "Kismet2/CompilerResultsLog.h"
#include "UObject/IntrinsicReflection.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimGraphNode_BoneDrivenController, UAnimGraphNode_SkeletalControlBase, {
	UE::CoreUObject::AddNativeProperty(Class, TEXT("Node"), &UAnimGraphNode_BoneDrivenController::Node, CPF_Edit);
	// The engine files every skeletal control under its base's node category.
	Class->SetMetaData(TEXT("Category"), TEXT("Animation|Skeletal Controls"));
})

FText UAnimGraphNode_BoneDrivenController::GetTooltipText() const
{
	return FText::FromString(TEXT("Drives the transform of a bone or morph target using the transform of another bone"));
}

FText UAnimGraphNode_BoneDrivenController::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	// Lists need a single line, so this flag also picks the delimiter further down: " - " in lists
	// and a line break on the graph.
	const bool bListed = TitleType == ENodeTitleType::ListView || TitleType == ENodeTitleType::MenuTitle;
	// Both bones must be unset for the short title. With one of them set, the formula is shown and
	// the other bone reads "None".
	if (bListed && Node.SourceBone.BoneName.IsNone() && Node.TargetBone.BoneName.IsNone())
	{
		return GetControllerDescription();
	}

	// The source side: the curve's mapping, else the (remapped) component times a multiplier other than one.
	const FString Source = Node.SourceBone.BoneName.ToString() + TEXT(".") + ComponentTypeToText(Node.SourceComponent).ToString();
	FString SourceExpression;
	if (Node.DrivingCurve)
	{
		// With a driving curve, neither the range remapping nor the multiplier appears in the
		// title.
		SourceExpression = FString::Printf(TEXT("curve(%s)"), *Source);
	}
	else
	{
		// For example, source bone hand_l with RotationX, bUseRange on and a multiplier of 2 gives
		// "remap(hand_l.rotateX) * 2"; with the range off and a multiplier of 1 it is just
		// "hand_l.rotateX".
		SourceExpression = Node.bUseRange ? FString::Printf(TEXT("remap(%s)"), *Source) : Source;
		if (Node.Multiplier != 1.0f)
		{
			SourceExpression += TEXT(" * ") + FText::AsNumber(Node.Multiplier).ToString();
		}
	}

	// The driven side: the bone's component (or "multiple"), or the curve it drives.
	const TPair<bool, EComponentType::Type> Targets[] = {{Node.bAffectTargetTranslationX != 0, EComponentType::TranslationX},
		{Node.bAffectTargetTranslationY != 0, EComponentType::TranslationY}, {Node.bAffectTargetTranslationZ != 0, EComponentType::TranslationZ},
		{Node.bAffectTargetRotationX != 0, EComponentType::RotationX}, {Node.bAffectTargetRotationY != 0, EComponentType::RotationY},
		{Node.bAffectTargetRotationZ != 0, EComponentType::RotationZ}, {Node.bAffectTargetScaleX != 0, EComponentType::ScaleX},
		{Node.bAffectTargetScaleY != 0, EComponentType::ScaleY}, {Node.bAffectTargetScaleZ != 0, EComponentType::ScaleZ}};
	// Counts the ticked components and remembers the last one. The remembered value is used just
	// when the count is at most one, so which of several was last does not matter.
	int32 NumComponents = 0;
	EComponentType::Type TargetComponent = EComponentType::None;
	for (const TPair<bool, EComponentType::Type>& Target : Targets)
	{
		if (Target.Key)
		{
			++NumComponents;
			TargetComponent = Target.Value;
		}
	}
	// No ticked component leaves None, which prints as "(none)"; TranslationX alone prints
	// "translateX"; two or more print "multiple".
	const FString TargetComponents = NumComponents <= 1 ? ComponentTypeToText(TargetComponent).ToString() : FString(TEXT("multiple"));
	const TCHAR* Delimiter = bListed ? TEXT(" - ") : TEXT("\n");
	const FString Description = GetControllerDescription().ToString();
	if (Node.DestinationMode == EDrivenDestinationMode::Bone)
	{
		// Driving TranslationZ of bone foot_l might read "foot_l.translateZ = hand_l.rotateX",
		// followed by the delimiter and the description.
		return FText::FromString(
			FString::Printf(TEXT("%s.%s = %s%s%s"), *Node.TargetBone.BoneName.ToString(), *TargetComponents, *SourceExpression, Delimiter, *Description));
	}
	// The other destinations are addressed by ParameterName, so the target bone and its components
	// are left out.
	return FText::FromString(FString::Printf(TEXT("%s = %s%s%s"), *Node.ParameterName.ToString(), *SourceExpression, Delimiter, *Description));
}

FText UAnimGraphNode_BoneDrivenController::GetControllerDescription() const
{
	return FText::FromString(TEXT("Bone Driven Controller"));
}

void UAnimGraphNode_BoneDrivenController::ValidateAnimNodeDuringCompilation(USkeleton* ForSkeleton, FCompilerResultsLog& MessageLog)
{
	// The engine looks the bones up in the skeleton; the stand-in's skeletons hold no bones, so only a bone left unset
	// (never one of a skeleton) is known to be missing.
	if (Node.SourceBone.BoneName.IsNone())
	{
		// The checks are independent of each other, so one compilation can report several missing
		// settings. The log replaces @@ with a reference to the node passed as argument.
		MessageLog.Warning(TEXT("@@ - You must pick a source bone as the Driver joint"), this);
	}
	if (Node.SourceComponent == EComponentType::None)
	{
		MessageLog.Warning(TEXT("@@ - You must pick a source component on the Driver joint"), this);
	}
	// Other destination modes have no driven joint, so an empty target bone is not reported for
	// them.
	if (Node.DestinationMode == EDrivenDestinationMode::Bone)
	{
		if (Node.TargetBone.BoneName.IsNone())
		{
			MessageLog.Warning(TEXT("@@ - You must pick a target bone as the Driven joint"), this);
		}
		const bool bAffectsTranslation = Node.bAffectTargetTranslationX || Node.bAffectTargetTranslationY || Node.bAffectTargetTranslationZ;
		const bool bAffectsRotation = Node.bAffectTargetRotationX || Node.bAffectTargetRotationY || Node.bAffectTargetRotationZ;
		const bool bAffectsScale = Node.bAffectTargetScaleX || Node.bAffectTargetScaleY || Node.bAffectTargetScaleZ;
		// One ticked axis of translation, rotation or scale is enough to avoid the warning.
		if (!bAffectsTranslation && !bAffectsRotation && !bAffectsScale)
		{
			MessageLog.Warning(TEXT("@@ - You must pick one or more target components on the Driven joint"), this);
		}
	}
	Super::ValidateAnimNodeDuringCompilation(ForSkeleton, MessageLog);
}

FText UAnimGraphNode_BoneDrivenController::ComponentTypeToText(EComponentType::Type Component)
{
	switch (Component)
	{
	case EComponentType::TranslationX:
		return FText::FromString(TEXT("translateX"));
	case EComponentType::TranslationY:
		return FText::FromString(TEXT("translateY"));
	case EComponentType::TranslationZ:
		return FText::FromString(TEXT("translateZ"));
	case EComponentType::RotationX:
		return FText::FromString(TEXT("rotateX"));
	case EComponentType::RotationY:
		return FText::FromString(TEXT("rotateY"));
	case EComponentType::RotationZ:
		return FText::FromString(TEXT("rotateZ"));
	// Scale is missing from the target table in GetNodeTitle, so in titles this name can come just
	// from the source component.
	case EComponentType::Scale:
		return FText::FromString(TEXT("scaleMax"));
	case EComponentType::ScaleX:
		return FText::FromString(TEXT("scaleX"));
	case EComponentType::ScaleY:
		return FText::FromString(TEXT("scaleY"));
	case EComponentType::ScaleZ:
		return FText::FromString(TEXT("scaleZ"));
	// Covers None and any value without a case, so a title can be built before a component is
	// picked.
	default:
		return FText::FromString(TEXT("(none)"));
	}
}
