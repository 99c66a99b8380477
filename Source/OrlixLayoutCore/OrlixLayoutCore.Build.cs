using UnrealBuildTool;

// The layered layout library: pure algorithms on the engine's Core module, nothing else.
public class OrlixLayoutCore : ModuleRules
{
	public OrlixLayoutCore(ReadOnlyTargetRules Target) : base(Target)
	{
		PCHUsage = PCHUsageMode.UseExplicitOrSharedPCHs;

		PublicDependencyModuleNames.AddRange(new string[]
		{
			"Core",
		});
	}
}
