#include "BlueprintTools/OrlixAISkinnedMeshAnimation.h"

#include "Animation/AnimBlueprint.h"
#include "Animation/AnimBlueprintGeneratedClass.h"

FString AnimBlueprintPathFromGeneratedClass(const UClass* Class)
{
	const UAnimBlueprintGeneratedClass* Generated = Cast<UAnimBlueprintGeneratedClass>(Class);
	const UAnimBlueprint* AnimBlueprint = Generated ? Cast<UAnimBlueprint>(Generated->ClassGeneratedBy) : nullptr;
	return AnimBlueprint ? AnimBlueprint->GetPathName() : FString();
}
