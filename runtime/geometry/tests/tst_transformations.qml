import QtQuick 2.15
import QtTest 1.15
import Qelvo.TerrikRuntime 100.4

TestCase {
    name: "Transformations"

    function make(source, version) {
        return createTemporaryQmlObject("import QtQml 2.15\nimport Qelvo.TerrikRuntime " + (version || "100.4") + "\n"
                                        + source, this)
    }

    function failure(source, version) {
        try {
            make(source, version)
        } catch (e) {
            return e.qmlErrors[0].message
        }
        return ""
    }

    function reference(wkid) {
        return make("SpatialReference { wkid: " + wkid + " }")
    }

    function test_registration() {
        compare(failure("DatumTransformation {}"), "The Terrik type DatumTransformation is not creatable")
        compare(failure("GeographicTransformation {}", "100.1"), "GeographicTransformation is not a type")
        verify(make("GeographicTransformation {}", "100.2") !== null)
        compare(TransformationCatalog.objectType, "TransformationCatalog")
    }

    function test_catalog() {
        const area = make("Envelope { xMin: -100; yMin: 35; xMax: -95; yMax: 40; spatialReference: SpatialReference { wkid: 4326 } }")
        const found = TransformationCatalog.transformationsBySuitabilityWithAreaOfInterest(reference(4267), reference(4326), area)
        verify(found.length >= 2)
        compare(found[0].name, "NAD27 to WGS 84 (6)")
        compare(found[0].missingProjectionEngineFiles, false)
        const first = TransformationCatalog.transformation(reference(4267), reference(4326), area)
        verify(first.equals(found[0]))
        verify(!first.equals(null))
        compare(first.inverse.inputSpatialReference.wkid, 4326)
        verify(first.inverse !== first.inverse)
        compare(first.datumTransformationType, Enums.DatumTransformationTypeGeographicTransformation)
        compare(TransformationCatalog.transformation(reference(4326), reference(3857)), null)
        compare(TransformationCatalog.transformationsBySuitability(reference(4326), reference(3857)).length, 0)
        const directory = TransformationCatalog.projectionEngineDirectory
        verify(directory.toString().indexOf("file://") === 0)
    }

    function test_declaredSteps() {
        const transformation = make("GeographicTransformation {\n"
                                    + " GeographicTransformationStep { wkid: 1173 }\n"
                                    + " GeographicTransformationStep { wkid: 1173; inverse: true }\n}")
        compare(transformation.steps.length, 2)
        compare(transformation.steps[0].inverse, false)
        compare(transformation.steps[1].inverse, true)
        compare(transformation.name, "NAD27 to WGS 84 (4) + Inverse of NAD27 to WGS 84 (4)")
        compare(transformation.inputSpatialReference.wkid, 4267)
        compare(transformation.outputSpatialReference.wkid, 4267)

        const step = transformation.objects[0]
        step.wkid = 1175
        compare(step.wkid, 1173)
        compare(step.error.message, "Cannot set wkid on a geographic transformation step after it is instantiated")
    }

    function test_projectWithDatumTransformation() {
        const transformation = make("GeographicTransformation { GeographicTransformationStep { wkid: 1173 } }")
        const nad27 = make("Point { x: -97; y: 38; spatialReference: SpatialReference { wkid: 4267 } }")
        const projected = GeometryEngine.projectWithDatumTransformation(nad27, reference(4326), transformation)
        // cct with projinfo -k operation EPSG:1173 -o PROJ answers 38.000046880134 -97.000312408859.
        verify(Math.abs(projected.y - 38.000046880134) < 1e-7)
        verify(Math.abs(projected.x + 97.000312408859) < 1e-7)
        compare(projected.spatialReference.wkid, 4326)
    }
}
