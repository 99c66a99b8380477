/*
 * Registers the linked animation nodes with reflection and supplies the function name each kind
 * links to. The structs form a chain, from FAnimNode_Base through the custom property node and the
 * linked graph to the linked layer, and each registration sets its super struct explicitly so that
 * inherited properties are found. A linked graph answers with a fixed name, whereas a linked layer
 * overrides that with the name chosen in its Layer setting.
 */
#include "Animation/AnimLayerInterface.h"
#include "Animation/AnimNode_CustomProperty.h"
#include "Animation/AnimNode_LinkedAnimGraph.h"
#include "Animation/AnimNode_LinkedAnimLayer.h"
#include "UObject/IntrinsicReflection.h"

using UE::CoreUObject::AddNativeBitfieldProperty;
using UE::CoreUObject::AddNativeProperty;

IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimLayerInterface, UInterface, {})

IMPLEMENT_INTRINSIC_STRUCT(FAnimNode_CustomProperty, TEXT("/Script/Engine"), {
	Struct->SetSuperStruct(FAnimNode_Base::StaticStruct());
	AddNativeProperty(Struct, TEXT("SourcePropertyNames"), &FAnimNode_CustomProperty::SourcePropertyNames)->SetMetaData(TEXT("BlueprintCompilerGeneratedDefaults"), TEXT("true"));
	AddNativeProperty(Struct, TEXT("DestPropertyNames"), &FAnimNode_CustomProperty::DestPropertyNames)->SetMetaData(TEXT("BlueprintCompilerGeneratedDefaults"), TEXT("true"));
	AddNativeProperty(Struct, TEXT("TargetInstance"), &FAnimNode_CustomProperty::TargetInstance, CPF_Transient);
})
IMPLEMENT_INTRINSIC_STRUCT(FAnimNode_LinkedAnimGraph, TEXT("/Script/Engine"), {
	Struct->SetSuperStruct(FAnimNode_CustomProperty::StaticStruct());
	AddNativeProperty(Struct, TEXT("InputPoses"), &FAnimNode_LinkedAnimGraph::InputPoses);
	AddNativeProperty(Struct, TEXT("InputPoseNames"), &FAnimNode_LinkedAnimGraph::InputPoseNames);
	FProperty* InstanceClass = AddNativeProperty(Struct, TEXT("InstanceClass"), &FAnimNode_LinkedAnimGraph::InstanceClass, CPF_Edit);
	InstanceClass->SetMetaData(TEXT("Category"), TEXT("Settings"));
	InstanceClass->SetMetaData(TEXT("ToolTip"), TEXT("The class spawned for this linked instance"));
	AddNativeProperty(Struct, TEXT("Tag_DEPRECATED"), &FAnimNode_LinkedAnimGraph::Tag_DEPRECATED);
	FProperty* ReceiveNotifies = AddNativeBitfieldProperty<FAnimNode_LinkedAnimGraph>(Struct, TEXT("bReceiveNotifiesFromLinkedInstances"),
		ORLIX_NATIVE_BITFIELD_SETTER(FAnimNode_LinkedAnimGraph, bReceiveNotifiesFromLinkedInstances), CPF_Edit);
	ReceiveNotifies->SetMetaData(TEXT("Category"), TEXT("Settings"));
	ReceiveNotifies->SetMetaData(TEXT("ToolTip"), TEXT("Whether named notifies will be received by this linked instance from other instances (outer or other linked instances)"));
	FProperty* PropagateNotifies = AddNativeBitfieldProperty<FAnimNode_LinkedAnimGraph>(Struct, TEXT("bPropagateNotifiesToLinkedInstances"),
		ORLIX_NATIVE_BITFIELD_SETTER(FAnimNode_LinkedAnimGraph, bPropagateNotifiesToLinkedInstances), CPF_Edit);
	PropagateNotifies->SetMetaData(TEXT("Category"), TEXT("Settings"));
	PropagateNotifies->SetMetaData(TEXT("ToolTip"), TEXT("Whether named notifies will be propagated from this linked instance to other instances (outer or other linked instances)"));
})
IMPLEMENT_INTRINSIC_STRUCT(FAnimNode_LinkedAnimLayer, TEXT("/Script/Engine"), {
	Struct->SetSuperStruct(FAnimNode_LinkedAnimGraph::StaticStruct());
	AddNativeProperty(Struct, TEXT("Interface"), &FAnimNode_LinkedAnimLayer::Interface);
	FProperty* Layer = AddNativeProperty(Struct, TEXT("Layer"), &FAnimNode_LinkedAnimLayer::Layer, CPF_Edit);
	Layer->SetMetaData(TEXT("Category"), TEXT("Settings"));
	Layer->SetMetaData(TEXT("ToolTip"), TEXT("The layer in the interface to use"));
})

FAnimNode_CustomProperty::FAnimNode_CustomProperty() = default;
// Copies member by member, so the copy begins with its source's TargetInstance and property name
// lists rather than with empty ones.
FAnimNode_CustomProperty::FAnimNode_CustomProperty(const FAnimNode_CustomProperty&) = default;
FAnimNode_CustomProperty::~FAnimNode_CustomProperty() = default;

// Null here means that the node has no target class, so code calling this through the base type
// must test the result before using it.
UClass* FAnimNode_CustomProperty::GetTargetClass() const
{
	// The engine leaves this to the derived nodes; the base node itself has no target.
	return nullptr;
}

// The two notify flags are bitfields and would hold indeterminate values if left out of this list.
// Both start off, so notifies are neither received nor propagated until a node turns them on.
FAnimNode_LinkedAnimGraph::FAnimNode_LinkedAnimGraph()
	: Tag_DEPRECATED(NAME_None)
	, bReceiveNotifiesFromLinkedInstances(false)
	, bPropagateNotifiesToLinkedInstances(false)
{
}

FName FAnimNode_LinkedAnimGraph::GetDynamicLinkFunctionName() const
{
	// Being a function-local static, the name is built on the first call and reused by later ones.
	static const FName AnimGraphName(TEXT("AnimGraph"));
	return AnimGraphName;
}

// Uses the node's own setting in place of the fixed name: with Layer set to "UpperBody" this
// returns "UpperBody", where the linked graph would return "AnimGraph". The value is not checked
// against Interface.
FName FAnimNode_LinkedAnimLayer::GetDynamicLinkFunctionName() const
{
	return Layer;
}
