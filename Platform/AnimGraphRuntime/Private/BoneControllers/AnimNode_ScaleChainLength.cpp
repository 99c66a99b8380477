/*
 * Registers a node that scales a bone chain towards a target location, together with the enum that
 * says where the chain's initial length comes from. It derives from FAnimNode_Base, not from the
 * skeletal control base, so it registers an InputPose, Alpha and AlphaScaleBias of its own.
 * ActualAlpha is set to 0 by the constructor but is not registered, which keeps this working value
 * out of the editor and saved data.
 */
#include "BoneControllers/AnimNode_ScaleChainLength.h"

using UE::CoreUObject::AddNativeProperty;

// The constructor picks FixedDefaultLengthValue, value 0, with DefaultChainLength also at 0, so a
// node left in this mode needs a length entered.
IMPLEMENT_INTRINSIC_ENUM(EScaleChainInitialLength, TEXT("/Script/AnimGraphRuntime"), "EScaleChainInitialLength", UEnum::ECppForm::EnumClass,
	{{TEXT("FixedDefaultLengthValue"), 0}, {TEXT("Distance"), 1}, {TEXT("ChainLength"), 2}})

IMPLEMENT_INTRINSIC_STRUCT(FAnimNode_ScaleChainLength, TEXT("/Script/AnimGraphRuntime"), {
	constexpr EPropertyFlags EditAndRead = CPF_Edit | CPF_BlueprintVisible;
	Struct->SetSuperStruct(FAnimNode_Base::StaticStruct());
	AddNativeProperty(Struct, TEXT("InputPose"), &FAnimNode_ScaleChainLength::InputPose, CPF_Edit);
	AddNativeProperty(Struct, TEXT("DefaultChainLength"), &FAnimNode_ScaleChainLength::DefaultChainLength, EditAndRead)
		->SetMetaData(TEXT("PinHiddenByDefault"), TEXT("true"));
	AddNativeProperty(Struct, TEXT("ChainStartBone"), &FAnimNode_ScaleChainLength::ChainStartBone, CPF_Edit);
	AddNativeProperty(Struct, TEXT("ChainEndBone"), &FAnimNode_ScaleChainLength::ChainEndBone, CPF_Edit);
	AddNativeProperty(Struct, TEXT("TargetLocation"), &FAnimNode_ScaleChainLength::TargetLocation, EditAndRead)->SetMetaData(TEXT("PinShownByDefault"), TEXT("true"));
	AddNativeProperty(Struct, TEXT("Alpha"), &FAnimNode_ScaleChainLength::Alpha, EditAndRead)->SetMetaData(TEXT("PinShownByDefault"), TEXT("true"));
	AddNativeProperty(Struct, TEXT("AlphaScaleBias"), &FAnimNode_ScaleChainLength::AlphaScaleBias, CPF_Edit);
	AddNativeProperty(Struct, TEXT("ChainInitialLength"), &FAnimNode_ScaleChainLength::ChainInitialLength, CPF_Edit);
})

FAnimNode_ScaleChainLength::FAnimNode_ScaleChainLength()
	: DefaultChainLength(0.0f)
	, TargetLocation(ForceInitToZero)
	, Alpha(1.f)
	, ActualAlpha(0.0f)
	, ChainInitialLength(EScaleChainInitialLength::FixedDefaultLengthValue)
{
}
