#pragma once

#include "CoreMinimal.h"
#include "Animation/BoneReference.h"

/** A socket of the mesh a node works on, named. */
struct FSocketReference
{
	ENGINE_API static UScriptStruct* StaticStruct();

	FName SocketName;

	bool operator==(const FSocketReference&) const = default;
};

/** A target that is either a bone or a socket (bUseSocket), for nodes that aim at one. */
struct FBoneSocketTarget
{
	ENGINE_API static UScriptStruct* StaticStruct();

	FBoneSocketTarget(FName InName = NAME_None, bool bInUseSocket = false) : bUseSocket(bInUseSocket)
	{
		(bUseSocket ? SocketReference.SocketName : BoneReference.BoneName) = InName;
	}

	bool bUseSocket;
	FBoneReference BoneReference;
	FSocketReference SocketReference;

	bool operator==(const FBoneSocketTarget&) const = default;
};
