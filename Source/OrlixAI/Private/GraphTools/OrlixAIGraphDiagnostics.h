#pragma once

#include "CoreMinimal.h"

class UEdGraph;

/**
 * Warnings for the model about graph shapes the compiler accepts but that are almost always mistakes. Each
 * warning is a finished sentence naming the edit that repairs it; both read the graph only. A node is named with
 * its title quoted as a reply quotes a value: a title may be one (a Math Expression node's is its expression).
 */

/**
 * Chains of exec nodes that are wired but that no entry point (an exec node without an exec input) reaches,
 * one warning per chain head in graph order. A closed loop without a head reports every node of the loop.
 */
ORLIXAI_API TArray<FString> DetectUnreachableExecNodes(const UEdGraph* Graph);

/** Nodes other than comments with no link on any visible pin, in graph order. */
ORLIXAI_API TArray<FString> DetectOrphanedNodes(const UEdGraph* Graph);
