/*
 * Describes a graph's named input pose to reflection and gives new nodes their defaults. Name is
 * the editable property and is barred from becoming a pin, while the link flag is marked as a
 * default generated by the Blueprint compiler.
 */
#include "Animation/AnimNode_LinkedInputPose.h"
#include "UObject/IntrinsicReflection.h"

using UE::CoreUObject::AddNativeBitfieldProperty;
using UE::CoreUObject::AddNativeProperty;

IMPLEMENT_INTRINSIC_STRUCT(FAnimNode_LinkedInputPose, TEXT("/Script/Engine"), {
	Struct->SetSuperStruct(FAnimNode_Base::StaticStruct());
	FProperty* Name = AddNativeProperty(Struct, TEXT("Name"), &FAnimNode_LinkedInputPose::Name, CPF_Edit);
	Name->SetMetaData(TEXT("Category"), TEXT("Inputs"));
	Name->SetMetaData(TEXT("NeverAsPin"), TEXT(""));
	Name->SetMetaData(TEXT("ToolTip"), TEXT("The name of this linked input pose node's pose, used to identify the input of this graph."));
	AddNativeProperty(Struct, TEXT("Graph"), &FAnimNode_LinkedInputPose::Graph);
	AddNativeProperty(Struct, TEXT("InputPose"), &FAnimNode_LinkedInputPose::InputPose);
	AddNativeBitfieldProperty<FAnimNode_LinkedInputPose>(Struct, TEXT("bIsOutputLinked"), ORLIX_NATIVE_BITFIELD_SETTER(FAnimNode_LinkedInputPose, bIsOutputLinked))
		->SetMetaData(TEXT("BlueprintCompilerGeneratedDefaults"), TEXT("true"));
})

const FName FAnimNode_LinkedInputPose::DefaultInputPoseName(TEXT("InPose"));

// Every new node starts as "InPose", so two inputs in one graph share that name until one is
// renamed. The output counts as linked until something clears the flag.
FAnimNode_LinkedInputPose::FAnimNode_LinkedInputPose()
	: Name(DefaultInputPoseName)
	, Graph(NAME_None)
	, bIsOutputLinked(true)
{
}
