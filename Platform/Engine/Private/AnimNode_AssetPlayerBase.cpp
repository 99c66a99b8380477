#include "Animation/AnimNode_AssetPlayerBase.h"
#include "UObject/IntrinsicReflection.h"

using UE::CoreUObject::AddNativeProperty;

IMPLEMENT_INTRINSIC_STRUCT(FAnimNode_AssetPlayerRelevancyBase, TEXT("/Script/Engine"), { Struct->SetSuperStruct(FAnimNode_Base::StaticStruct()); })
IMPLEMENT_INTRINSIC_STRUCT(FAnimNode_AssetPlayerBase, TEXT("/Script/Engine"), {
	Struct->SetSuperStruct(FAnimNode_AssetPlayerRelevancyBase::StaticStruct());
	// Readable from Blueprints, so the editor lists them among a player's optional pins, under a category saying not to edit them.
	AddNativeProperty(Struct, TEXT("BlendWeight"), &FAnimNode_AssetPlayerBase::BlendWeight, CPF_BlueprintVisible | CPF_Transient)->SetMetaData(TEXT("Category"), TEXT("DoNotEdit"));
	AddNativeProperty(Struct, TEXT("InternalTimeAccumulator"), &FAnimNode_AssetPlayerBase::InternalTimeAccumulator, CPF_BlueprintVisible | CPF_Transient)
		->SetMetaData(TEXT("Category"), TEXT("DoNotEdit"));
})
