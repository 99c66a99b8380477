#include "BehaviorTree/BTNode.h"
#include "Engine/World.h"
#include "Templates/Casts.h"
#include "UObject/IntrinsicReflection.h"
#include "UObject/Package.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UBTNode, UObject, {})

UWorld* UBTNode::GetWorld() const
{
	const UObject* Outer = GetOuter();
	if (!Outer)
	{
		return nullptr;
	}
	// The editor keeps a tree's node templates (and the class's default object) directly in a package.
	return Outer->IsA<UPackage>() ? Cast<UWorld>(Outer->GetOuter()) : Outer->GetWorld();
}
