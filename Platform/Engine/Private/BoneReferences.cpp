// Reflection of the bone and socket references anim nodes name their bones by.

#include "Animation/BoneReference.h"
#include "Animation/BoneSocketReference.h"
#include "UObject/IntrinsicReflection.h"

using UE::CoreUObject::AddNativeProperty;

// Each text is the reflected name and the member pointer supplies the field's type and place.
// Renaming a C++ field breaks the build here, but the text has to be changed by hand.
// FBoneSocketTarget exposes both references, whatever bUseSocket says.
IMPLEMENT_INTRINSIC_STRUCT(FBoneReference, TEXT("/Script/Engine"), { AddNativeProperty(Struct, TEXT("BoneName"), &FBoneReference::BoneName, CPF_Edit); })
IMPLEMENT_INTRINSIC_STRUCT(FSocketReference, TEXT("/Script/Engine"), { AddNativeProperty(Struct, TEXT("SocketName"), &FSocketReference::SocketName, CPF_Edit); })
IMPLEMENT_INTRINSIC_STRUCT(FBoneSocketTarget, TEXT("/Script/Engine"), {
	AddNativeProperty(Struct, TEXT("bUseSocket"), &FBoneSocketTarget::bUseSocket, CPF_Edit);
	AddNativeProperty(Struct, TEXT("BoneReference"), &FBoneSocketTarget::BoneReference, CPF_Edit);
	AddNativeProperty(Struct, TEXT("SocketReference"), &FBoneSocketTarget::SocketReference, CPF_Edit);
})
