#pragma once

#include "CoreMinimal.h"
#include "Animation/AnimNodeBase.h"
#include "Animation/MirrorDataTable.h"
#include "UObject/ObjectPtr.h"

/** Mirrors its source pose through a mirror data table; where the settings live is up to the subclass. */
struct FAnimNode_MirrorBase : public FAnimNode_Base
{
	ANIMGRAPHRUNTIME_API static UScriptStruct* StaticStruct();

	ANIMGRAPHRUNTIME_API virtual ~FAnimNode_MirrorBase() = default;

	/** The base keeps no settings: no table, and setting one fails. */
	ANIMGRAPHRUNTIME_API virtual UMirrorDataTable* GetMirrorDataTable() const;
	ANIMGRAPHRUNTIME_API virtual bool SetMirrorDataTable(UMirrorDataTable* MirrorTable);

	bool operator==(const FAnimNode_MirrorBase&) const = default;

protected:
	FPoseLink Source;
};

/** Mirrors its source pose, its settings those of the graph's node. */
struct FAnimNode_Mirror : public FAnimNode_MirrorBase
{
	ANIMGRAPHRUNTIME_API static UScriptStruct* StaticStruct();

	friend class UAnimGraphNode_Mirror;

	ANIMGRAPHRUNTIME_API UMirrorDataTable* GetMirrorDataTable() const override;
	ANIMGRAPHRUNTIME_API bool SetMirrorDataTable(UMirrorDataTable* MirrorTable) override;

	bool operator==(const FAnimNode_Mirror&) const = default;

protected:
	bool bMirror = true;
	TObjectPtr<UMirrorDataTable> MirrorDataTable = nullptr;
	/** The inertialization blend when the pose turns mirrored or back. */
	float BlendTime = 0.0f;
	/** Whether the source pose starts over when the pose turns mirrored or back. */
	bool bResetChild = false;
	bool bBoneMirroring = true;
	bool bCurveMirroring = true;
	bool bAttributeMirroring = true;
};
