/*
 * Reflects the mirror node in two layers: a base holding the source pose, and a derived node
 * adding the mirror settings. Both answer the same table getter and setter, the base with fixed
 * replies and the derived node from its own member.
 */
#include "AnimNodes/AnimNode_Mirror.h"
#include "UObject/IntrinsicReflection.h"

using UE::CoreUObject::AddNativeProperty;

IMPLEMENT_INTRINSIC_STRUCT(FAnimNode_MirrorBase, TEXT("/Script/AnimGraphRuntime"), {
	Struct->SetSuperStruct(FAnimNode_Base::StaticStruct());
	AddNativeProperty(Struct, TEXT("Source"), &FAnimNode_MirrorBase::Source, CPF_Edit);
})

// The settings are folded into the Animation Blueprint's class data (FoldProperty), as the engine's are.
IMPLEMENT_INTRINSIC_STRUCT(FAnimNode_Mirror, TEXT("/Script/AnimGraphRuntime"), {
	Struct->SetSuperStruct(FAnimNode_MirrorBase::StaticStruct());
	const auto AddSetting = [](FProperty* Property, const TCHAR* PinMetaData = nullptr, const TCHAR* DisplayName = nullptr)
	{
		// Applied without a condition, so a setting added through this helper cannot miss the
		// folding mark.
		Property->SetMetaData(TEXT("FoldProperty"), TEXT("true"));
		// Null means the setting gets no pin metadata, as with MirrorDataTable and bResetChild.
		if (PinMetaData)
		{
			// The argument is the metadata key itself, so bMirror ends up with
			// PinShownByDefault=true.
			Property->SetMetaData(PinMetaData, TEXT("true"));
		}
		// A caller that wants just a label passes nullptr for the pin key first, as bBoneMirroring
		// does to be shown as "Bone".
		if (DisplayName)
		{
			Property->SetMetaData(TEXT("DisplayName"), DisplayName);
		}
	};
	AddSetting(AddNativeProperty(Struct, TEXT("bMirror"), &FAnimNode_Mirror::bMirror, CPF_Edit), TEXT("PinShownByDefault"));
	AddSetting(AddNativeProperty(Struct, TEXT("MirrorDataTable"), &FAnimNode_Mirror::MirrorDataTable, CPF_Edit));
	AddSetting(AddNativeProperty(Struct, TEXT("BlendTime"), &FAnimNode_Mirror::BlendTime, CPF_Edit), TEXT("PinHiddenByDefault"));
	AddSetting(AddNativeProperty(Struct, TEXT("bResetChild"), &FAnimNode_Mirror::bResetChild, CPF_Edit));
	AddSetting(AddNativeProperty(Struct, TEXT("bBoneMirroring"), &FAnimNode_Mirror::bBoneMirroring, CPF_Edit), nullptr, TEXT("Bone"));
	AddSetting(AddNativeProperty(Struct, TEXT("bCurveMirroring"), &FAnimNode_Mirror::bCurveMirroring, CPF_Edit), nullptr, TEXT("Curve"));
	AddSetting(AddNativeProperty(Struct, TEXT("bAttributeMirroring"), &FAnimNode_Mirror::bAttributeMirroring, CPF_Edit), nullptr, TEXT("Attributes"));
})

UMirrorDataTable* FAnimNode_MirrorBase::GetMirrorDataTable() const
{
	// The base has no table to offer, so callers must be ready for null.
	return nullptr;
}

bool FAnimNode_MirrorBase::SetMirrorDataTable(UMirrorDataTable* MirrorTable)
{
	// False tells the caller that the table was not stored.
	return false;
}

UMirrorDataTable* FAnimNode_Mirror::GetMirrorDataTable() const
{
	return MirrorDataTable.Get();
}

bool FAnimNode_Mirror::SetMirrorDataTable(UMirrorDataTable* MirrorTable)
{
	// Null is stored like any other value, and the getter then returns null.
	MirrorDataTable = MirrorTable;
	return true;
}
