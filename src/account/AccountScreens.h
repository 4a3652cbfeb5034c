#pragma once
// The account and settings screens, registered as prefab builders under "Panel/": the options
// ("PanelOption"), the mailbox ("PanelOptionMailbox") and one mail ("PanelOptionMailOpen"), the language
// choice ("PanelOptionLanguage"), the consent and agreement questions ("PanelPolicyEurope",
// "PanelPolicy") and the review prompt ("PanelReview"). Safe to call more than once.
//
// Each screen covers the whole 1080 x 1920 screen with a dimmed background that takes every touch
// behind it (a tap on it closes the screen where the screen may be left that way), and stacks above
// the lobby's front bar: options, then its pop-ups, then one mail.
void RegisterAccountScreens();
