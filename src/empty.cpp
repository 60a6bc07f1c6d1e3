// SPDX-License-Identifier: MIT
// Placeholder unit for a folder that has no code yet.
