// Signature-only stand-in for compiling the app template's Java on the desktop.
package org.qtproject.qt5.android.bindings;
public class QtActivity extends android.app.Activity { }
