#pragma once

#include "CoreMinimal.h"

class UWidgetTree;

/**
 * Whether a widget tree is still a tree: every widget in at most one panel, no widget inside itself, and every
 * panel's child and every widget's parent naming each other. The editor's walks over a tree recurse without a
 * guard, so a cycle is a stack overflow and a widget in two panels is saved and loaded that way.
 */
namespace WidgetTreeCheck
{
	/** One text per fault found, in walk order; empty for a sound tree. */
	ORLIXAI_API TArray<FString> FindProblems(const UWidgetTree& Tree);

	/** The problems joined by "; ", the first MaxListed of them, followed by how many more there are. */
	FString DescribeProblems(const TArray<FString>& Problems);
}
