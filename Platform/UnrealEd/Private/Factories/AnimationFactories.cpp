// The factories of animation assets. Each makes nothing without a skeleton (or, for montages and composites, a
// source animation to take one from).

#include "Animation/AimOffsetBlendSpace.h"
#include "Animation/AimOffsetBlendSpace1D.h"
#include "Animation/AnimComposite.h"
#include "Animation/AnimData/AnimDataModel.h"
#include "Animation/AnimMontage.h"
#include "Animation/AnimSequence.h"
#include "Animation/BlendSpace1D.h"
#include "Animation/Skeleton.h"
#include "Factories/AimOffsetBlendSpaceFactory1D.h"
#include "Factories/AimOffsetBlendSpaceFactoryNew.h"
#include "Factories/AnimCompositeFactory.h"
#include "Factories/AnimMontageFactory.h"
#include "Factories/AnimSequenceFactory.h"
#include "Factories/BlendSpaceFactory1D.h"
#include "Factories/BlendSpaceFactoryNew.h"
#include "UObject/IntrinsicReflection.h"

using UE::CoreUObject::AddNativeProperty;

// Creates new animation assets from the settings held by a factory object, and registers those
// settings as reflected properties. A constructor names the asset class the factory supports.
// FactoryCreateNew then checks its inputs before it makes the object, so a refused request returns
// null and leaves nothing behind in the parent. TargetSkeleton, and SourceAnimation where there is
// one, must therefore be set before that call. The four blend space factories share one helper and
// differ in the default class they pass, and the two aim offset factories inherit the
// TargetSkeleton property of their bases, so they register none themselves.
IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimMontageFactory, UFactory, {
	AddNativeProperty(Class, TEXT("TargetSkeleton"), &UAnimMontageFactory::TargetSkeleton);
	AddNativeProperty(Class, TEXT("SourceAnimation"), &UAnimMontageFactory::SourceAnimation);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimCompositeFactory, UFactory, {
	AddNativeProperty(Class, TEXT("TargetSkeleton"), &UAnimCompositeFactory::TargetSkeleton);
	AddNativeProperty(Class, TEXT("SourceAnimation"), &UAnimCompositeFactory::SourceAnimation);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UBlendSpaceFactoryNew, UFactory, {
	AddNativeProperty(Class, TEXT("TargetSkeleton"), &UBlendSpaceFactoryNew::TargetSkeleton);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UBlendSpaceFactory1D, UFactory, {
	AddNativeProperty(Class, TEXT("TargetSkeleton"), &UBlendSpaceFactory1D::TargetSkeleton);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UAimOffsetBlendSpaceFactoryNew, UBlendSpaceFactoryNew, {})
IMPLEMENT_CORE_INTRINSIC_CLASS(UAimOffsetBlendSpaceFactory1D, UBlendSpaceFactory1D, {})
IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimSequenceFactory, UFactory, {
	AddNativeProperty(Class, TEXT("TargetSkeleton"), &UAnimSequenceFactory::TargetSkeleton);
})

namespace
{
	/** A blend space of the class asked for (or the factory's own class), bound to the skeleton. */
	UObject* CreateBlendSpaceForSkeleton(UClass* Class, UClass* DefaultClass, UObject* InParent, FName Name, EObjectFlags Flags, USkeleton* Skeleton)
	{
		if (!Skeleton)
		{
			return nullptr;
		}
		// The object is handled as a UBlendSpace, so a given Class must derive from it. One helper
		// can serve the plain, 1D and aim offset kinds because only the class differs between
		// them.
		UBlendSpace* BlendSpace = NewObject<UBlendSpace>(InParent, Class ? Class : DefaultClass, Name, Flags);
		BlendSpace->SetSkeleton(Skeleton);
		return BlendSpace;
	}
}

UAnimMontageFactory::UAnimMontageFactory()
{
	SupportedClass = UAnimMontage::StaticClass();
	// Marks the factory as one that makes assets from nothing through FactoryCreateNew, rather
	// than by importing a file.
	bCreateNew = true;
	bEditAfterNew = true;
}

// Makes either an empty montage on TargetSkeleton or, when SourceAnimation is set, one that
// already plays that animation in the default slot.
UObject* UAnimMontageFactory::FactoryCreateNew(UClass* Class, UObject* InParent, FName Name, EObjectFlags Flags, UObject* Context, FFeedbackContext* Warn)
{
	// Either input is enough; only the lack of both is refused.
	if (!TargetSkeleton && !SourceAnimation)
	{
		return nullptr;
	}
	UAnimMontage* Montage = NewObject<UAnimMontage>(InParent, Class ? Class : UAnimMontage::StaticClass(), Name, Flags);
	if (SourceAnimation)
	{
		USkeleton* SourceSkeleton = SourceAnimation->GetSkeleton();
		// The source's own skeleton wins over TargetSkeleton: a source on skeleton A with a target
		// of B gives a montage on A. TargetSkeleton counts here only when the source has no
		// skeleton.
		Montage->SetSkeleton(SourceSkeleton ? SourceSkeleton : TargetSkeleton.Get());
		FAnimSegment Segment;
		// The reference must be set before the segment is added and measured: Add stores a copy,
		// so later changes to this local would not reach the track, and GetLength below depends on
		// the animation.
		Segment.SetAnimReference(SourceAnimation, true);
		FSlotAnimationTrack& Slot = Montage->AddSlot(FAnimSlotGroup::DefaultSlotName);
		Slot.AnimTrack.AnimSegments.Add(Segment);
		// The track holds this single segment, so its length is the length of the whole montage: a
		// segment of 2 seconds gives a montage of 2 seconds.
		Montage->SetCompositeLength(Segment.GetLength());
		// Starts at time 0, so the montage is inside a named section from its first moment.
		Montage->AddAnimCompositeSection(TEXT("Default"), 0.f);
		if (SourceSkeleton)
		{
			SourceSkeleton->RegisterSlotNode(FAnimSlotGroup::DefaultSlotName);
		}
	}
	else
	{
		// TargetSkeleton cannot be null here, as the check at the top has already refused the case
		// where both inputs are missing. No slot, segment or section is added on this path.
		Montage->SetSkeleton(TargetSkeleton);
	}
	return Montage;
}

UAnimCompositeFactory::UAnimCompositeFactory()
{
	SupportedClass = UAnimComposite::StaticClass();
	bCreateNew = true;
	bEditAfterNew = true;
}

// Follows the same path as the montage factory, but a composite has one track of its own, so the
// segment goes straight into it and no slot or section is set up.
UObject* UAnimCompositeFactory::FactoryCreateNew(UClass* Class, UObject* InParent, FName Name, EObjectFlags Flags, UObject* Context, FFeedbackContext* Warn)
{
	if (!TargetSkeleton && !SourceAnimation)
	{
		return nullptr;
	}
	UAnimComposite* Composite = NewObject<UAnimComposite>(InParent, Class ? Class : UAnimComposite::StaticClass(), Name, Flags);
	if (SourceAnimation)
	{
		USkeleton* SourceSkeleton = SourceAnimation->GetSkeleton();
		// As for montages, the source's skeleton comes first and TargetSkeleton is the fallback.
		Composite->SetSkeleton(SourceSkeleton ? SourceSkeleton : TargetSkeleton.Get());
		FAnimSegment Segment;
		Segment.SetAnimReference(SourceAnimation, true);
		Composite->AnimationTrack.AnimSegments.Add(Segment);
		// With one segment in the track, the composite is exactly as long as that segment.
		Composite->SetCompositeLength(Segment.GetLength());
	}
	else
	{
		Composite->SetSkeleton(TargetSkeleton);
	}
	return Composite;
}

UBlendSpaceFactoryNew::UBlendSpaceFactoryNew()
{
	SupportedClass = UBlendSpace::StaticClass();
	bCreateNew = true;
	bEditAfterNew = true;
}

UObject* UBlendSpaceFactoryNew::FactoryCreateNew(UClass* Class, UObject* InParent, FName Name, EObjectFlags Flags, UObject* Context, FFeedbackContext* Warn)
{
	return CreateBlendSpaceForSkeleton(Class, UBlendSpace::StaticClass(), InParent, Name, Flags, TargetSkeleton);
}

UBlendSpaceFactory1D::UBlendSpaceFactory1D()
{
	SupportedClass = UBlendSpace1D::StaticClass();
	bCreateNew = true;
	bEditAfterNew = true;
}

UObject* UBlendSpaceFactory1D::FactoryCreateNew(UClass* Class, UObject* InParent, FName Name, EObjectFlags Flags, UObject* Context, FFeedbackContext* Warn)
{
	return CreateBlendSpaceForSkeleton(Class, UBlendSpace1D::StaticClass(), InParent, Name, Flags, TargetSkeleton);
}

// The base constructor has already run and set bCreateNew and bEditAfterNew, so only the supported
// class is replaced.
UAimOffsetBlendSpaceFactoryNew::UAimOffsetBlendSpaceFactoryNew()
{
	SupportedClass = UAimOffsetBlendSpace::StaticClass();
}

// Overridden for the default class alone: with a null Class the inherited version would make a
// plain UBlendSpace.
UObject* UAimOffsetBlendSpaceFactoryNew::FactoryCreateNew(UClass* Class, UObject* InParent, FName Name, EObjectFlags Flags, UObject* Context, FFeedbackContext* Warn)
{
	return CreateBlendSpaceForSkeleton(Class, UAimOffsetBlendSpace::StaticClass(), InParent, Name, Flags, TargetSkeleton);
}

UAimOffsetBlendSpaceFactory1D::UAimOffsetBlendSpaceFactory1D()
{
	SupportedClass = UAimOffsetBlendSpace1D::StaticClass();
}

// Needed for the same reason as in the two-dimensional aim offset factory; the inherited default
// would be UBlendSpace1D.
UObject* UAimOffsetBlendSpaceFactory1D::FactoryCreateNew(UClass* Class, UObject* InParent, FName Name, EObjectFlags Flags, UObject* Context, FFeedbackContext* Warn)
{
	return CreateBlendSpaceForSkeleton(Class, UAimOffsetBlendSpace1D::StaticClass(), InParent, Name, Flags, TargetSkeleton);
}

UAnimSequenceFactory::UAnimSequenceFactory()
{
	SupportedClass = UAnimSequence::StaticClass();
	bCreateNew = true;
	bEditAfterNew = true;
}

UObject* UAnimSequenceFactory::FactoryCreateNew(UClass* Class, UObject* InParent, FName Name, EObjectFlags Flags, UObject* Context, FFeedbackContext* Warn)
{
	if (!TargetSkeleton)
	{
		return nullptr;
	}
	UAnimSequence* Sequence = NewObject<UAnimSequence>(InParent, Class ? Class : UAnimSequence::StaticClass(), Name, Flags);
	Sequence->SetSkeleton(TargetSkeleton);
	// The sequence is the outer of its data model, so the model belongs to the asset.
	// RF_Transactional lets edits to the model take part in undo, whatever Flags the caller chose
	// for the sequence.
	Sequence->SetDataModel(NewObject<UAnimDataModel>(Sequence, UAnimDataModel::StaticClass(), TEXT("AnimationDataModel"), RF_Transactional));
	// The controller works on the data model, so the model has to be in place first. It is then
	// initialized, given its frame count, and reported as populated last, once the count is set.
	Sequence->GetController().InitializeModel();
	Sequence->GetController().SetNumberOfFrames(1);
	Sequence->GetController().NotifyPopulated();
	return Sequence;
}
