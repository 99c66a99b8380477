using UnrealBuildTool;

public class OrlixAI : ModuleRules
{
	public OrlixAI(ReadOnlyTargetRules Target) : base(Target)
	{
		PCHUsage = PCHUsageMode.UseExplicitOrSharedPCHs;

		PublicDependencyModuleNames.AddRange(new string[]
		{
			"Core",
			"CoreUObject",
			"Engine",
			"Json",
			"OrlixLayoutCore",
		});

		PrivateDependencyModuleNames.AddRange(new string[]
		{
			"Projects",
			"InputCore",
			"Slate",
			"SlateCore",
			"UnrealEd",
			"Kismet",
			"GraphEditor",
			"ToolMenus",
			"BlueprintGraph",
			"AnimGraph",
		});
	}
}
