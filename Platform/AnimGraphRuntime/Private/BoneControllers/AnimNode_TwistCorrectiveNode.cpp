/*
 * Registers a node that measures the twist between a base frame and a twist frame and maps it to a
 * value for the curve in CurveName. The angle setting is in degrees, as its label says, and starts
 * at 90. The mapped range starts at 0 to 1.
 */
#include "BoneControllers/AnimNode_TwistCorrectiveNode.h"
#include "UObject/IntrinsicReflection.h"

using UE::CoreUObject::AddNativeProperty;

// This small struct pairs a bone with an axis and has no parent struct. In the node below,
// RangeMax is shown as Max Angle In Degree; the label can be changed freely, but the property name
// is what saved data relies on.
IMPLEMENT_INTRINSIC_STRUCT(FReferenceBoneFrame, TEXT("/Script/AnimGraphRuntime"), {
	AddNativeProperty(Struct, TEXT("Bone"), &FReferenceBoneFrame::Bone, CPF_Edit);
	AddNativeProperty(Struct, TEXT("Axis"), &FReferenceBoneFrame::Axis, CPF_Edit);
})

IMPLEMENT_INTRINSIC_STRUCT(FAnimNode_TwistCorrectiveNode, TEXT("/Script/AnimGraphRuntime"), {
	using FNode = FAnimNode_TwistCorrectiveNode;
	Struct->SetSuperStruct(FAnimNode_SkeletalControlBase::StaticStruct());
	AddNativeProperty(Struct, TEXT("BaseFrame"), &FNode::BaseFrame, CPF_Edit);
	AddNativeProperty(Struct, TEXT("TwistFrame"), &FNode::TwistFrame, CPF_Edit);
	AddNativeProperty(Struct, TEXT("TwistPlaneNormalAxis"), &FNode::TwistPlaneNormalAxis, CPF_Edit);
	AddNativeProperty(Struct, TEXT("RangeMax"), &FNode::RangeMax, CPF_Edit)->SetMetaData(TEXT("DisplayName"), TEXT("Max Angle In Degree"));
	AddNativeProperty(Struct, TEXT("RemappedMin"), &FNode::RemappedMin, CPF_Edit)->SetMetaData(TEXT("DisplayName"), TEXT("Mapped Range Min"));
	AddNativeProperty(Struct, TEXT("RemappedMax"), &FNode::RemappedMax, CPF_Edit)->SetMetaData(TEXT("DisplayName"), TEXT("Mapped Range Max"));
	AddNativeProperty(Struct, TEXT("CurveName"), &FNode::CurveName, CPF_Edit);
})

FAnimNode_TwistCorrectiveNode::FAnimNode_TwistCorrectiveNode()
	: RangeMax(90.0f)
	, RemappedMin(0.0f)
	, RemappedMax(1.0f)
{
}
