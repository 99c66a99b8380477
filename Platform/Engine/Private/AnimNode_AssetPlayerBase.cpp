#include "Animation/AnimNode_AssetPlayerBase.h"
#include "UObject/IntrinsicReflection.h"

using UE::CoreUObject::AddNativeProperty;

IMPLEMENT_INTRINSIC_STRUCT(FAnimNode_AssetPlayerRelevancyBase, TEXT("/Script/Engine"), { Struct->SetSuperStruct(FAnimNode_Base::StaticStruct()); })
IMPLEMENT_INTRINSIC_STRUCT(FAnimNode_AssetPlayerBase, TEXT("/Script/Engine"), {
	Struct->SetSuperStruct(FAnimNode_AssetPlayerRelevancyBase::StaticStruct());
	AddNativeProperty(Struct, TEXT("BlendWeight"), &FAnimNode_AssetPlayerBase::BlendWeight, CPF_BlueprintVisible | CPF_Transient);
	AddNativeProperty(Struct, TEXT("InternalTimeAccumulator"), &FAnimNode_AssetPlayerBase::InternalTimeAccumulator, CPF_BlueprintVisible | CPF_Transient);
})
