/*
 * Registers a node that takes a source pose, a binding name and an alpha, and starts it with the
 * interface's default binding at full alpha.
 */
#include "AnimNodes/AnimNode_CurveSource.h"
#include "UObject/IntrinsicReflection.h"

using UE::CoreUObject::AddNativeProperty;

// SourceBinding starts as a hidden pin and Alpha as a visible one. CurveSource is CPF_Transient
// because it is runtime state: it is left out of saved data and has no edit flag.
IMPLEMENT_INTRINSIC_STRUCT(FAnimNode_CurveSource, TEXT("/Script/AnimGraphRuntime"), {
	Struct->SetSuperStruct(FAnimNode_Base::StaticStruct());
	constexpr EPropertyFlags EditAndRead = CPF_Edit | CPF_BlueprintVisible;
	AddNativeProperty(Struct, TEXT("SourcePose"), &FAnimNode_CurveSource::SourcePose, EditAndRead)->SetMetaData(TEXT("Category"), TEXT("Links"));
	FProperty* SourceBinding = AddNativeProperty(Struct, TEXT("SourceBinding"), &FAnimNode_CurveSource::SourceBinding, EditAndRead);
	SourceBinding->SetMetaData(TEXT("Category"), TEXT("CurveSource"));
	SourceBinding->SetMetaData(TEXT("PinHiddenByDefault"), TEXT("true"));
	FProperty* Alpha = AddNativeProperty(Struct, TEXT("Alpha"), &FAnimNode_CurveSource::Alpha, EditAndRead);
	Alpha->SetMetaData(TEXT("Category"), TEXT("CurveSource"));
	Alpha->SetMetaData(TEXT("PinShownByDefault"), TEXT("true"));
	AddNativeProperty(Struct, TEXT("CurveSource"), &FAnimNode_CurveSource::CurveSource, CPF_Transient);
})

FAnimNode_CurveSource::FAnimNode_CurveSource()
	: SourceBinding(ICurveSourceInterface::DefaultBinding), Alpha(1.0f)
{
}
